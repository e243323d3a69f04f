// The program's entry: the portable application on the platform's toolkit.
#include "app/application.h"
#include "platform/toolkit.h"

int main() {
  const auto toolkit = quorvast::CreateToolkit();
  return quorvast::RunApplication(*toolkit);
}
