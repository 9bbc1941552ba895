// Which back end the platform talks to: the SDL device unless a test put the
// headless one in its place.
#include "device.h"

namespace plat {

Device& SdlDevice();  // device_sdl.cpp

static Device* installed_device = nullptr;

Device& ActiveDevice() {
  return installed_device != nullptr ? *installed_device : SdlDevice();
}

void InstallDevice(Device* device) { installed_device = device; }

}  // namespace plat
