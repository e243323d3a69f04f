// Every service that the platform gives the program, as the program's entry takes
// them from the one edition that the build links (win32 on Windows). The
// windows take only the services they use (see each one's header); a test or a new
// edition implements only what it needs.
#pragma once

#include <memory>

#include "platform/cmdline_view.h"
#include "platform/completion_sources.h"
#include "platform/dialogs.h"
#include "platform/event_loop.h"
#include "platform/folders.h"
#include "platform/history_view.h"
#include "platform/popup_menu_view.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/single_copy.h"
#include "values/edition_texts.h"

namespace quorvast {

class Toolkit : public CmdLineViews,
                public HistoryViews,
                public PopupMenuViews,
                public Folders,
                public Screen,
                public SingleCopyClaim,
                public EventLoop,
                public ProcessEnd {
 public:
  virtual ~Toolkit() = default;

  // Act on behalf of the box once there is one.
  virtual Dialogs& dialogs() = 0;
  virtual Shell& shell() = 0;
  virtual CompletionSources& completion_sources() = 0;

  // This edition's own words, where the editions differ.
  virtual const EditionTexts& edition_texts() const = 0;
};

// The toolkit of the platform that the build links.
std::unique_ptr<Toolkit> CreateToolkit();

}  // namespace quorvast
