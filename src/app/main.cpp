// The program's entry: the portable application on the platform's toolkit and files.
#include "app/application.h"
#include "platform/files.h"
#include "platform/toolkit.h"

int main() {
  const auto toolkit = quorvast::CreateToolkit();
  return quorvast::RunApplication(*toolkit, quorvast::SystemFiles());
}
