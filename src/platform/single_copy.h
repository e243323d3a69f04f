// One running copy of the box for each user's session.
#pragma once

namespace quorvast {

class SingleCopyClaim {
 public:
  // Claims the right to be the one running copy. False when another copy holds it.
  virtual bool ClaimSingleCopy() = 0;
  // Brings the box of the copy already running to the front, focus in it. False
  // when no running copy's window was found.
  virtual bool ActivateRunningCopy() = 0;

 protected:
  ~SingleCopyClaim() = default;
};

}  // namespace quorvast
