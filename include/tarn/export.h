// The export macro of the core library (libtarn): the library is built with
// hidden symbols, and what applications, the other libraries and the device
// modules may call carries TARN_API.
#pragma once

#define TARN_API __attribute__((visibility("default")))
