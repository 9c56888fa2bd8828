#include "platform/engine/Log.h"

int main() {
  engine::Log("Brindlemere starting");
  return 0;
}
