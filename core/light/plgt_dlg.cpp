// The light properties dialog. It needs the dialog layer, which is not built
// yet: until then the light is left as it is and the result is FALSE.
#include "tarn/light.h"

BOOL CTarnLight::Dialogue(DWORD) { return FALSE; }
