// The export macro of the T3D database (libt3d_db): the library is built with
// hidden symbols, and its public functions carry T3D_DB_API.
#pragma once

#define T3D_DB_API __attribute__((visibility("default")))
