// The T3D database: a T3D stream (the records a recording render device
// writes) read back into memory, bound to a render environment, and replayed
// into any render device.
//
//   void* db = T3dDbRead(ar);        // after the stream's start record ...
//   ... read the environment that follows the stream, if any ...
//   T3dDbResolve(db, env);           // once: recorded references -> env members
//   T3dDbDraw(db, device, 0);        // any number of times, into any devices
//   T3dDbDelete(db);
//
// The database is opaque to callers. Every function checks that its pointer
// is a live database: another pointer is a caller error, reported and ignored.
#pragma once

#include "plat/types.h"
#include "tarn/t3d_db_export.h"

class CArchive;
class CTarnRenderEnv;
class IRenderDevX;

// Draw flags of T3dDbDraw: each set bit suppresses the calls of its records.
constexpr DWORD T3D_DRAW_NO_OPTIONS = 0x01;   // Options
constexpr DWORD T3D_DRAW_NO_VIEWPORT = 0x02;  // Viewport
constexpr DWORD T3D_DRAW_NO_CLEAR = 0x04;     // Clear
constexpr DWORD T3D_DRAW_NO_CAMERA = 0x08;    // Camera
constexpr DWORD T3D_DRAW_NO_DRAW = 0x10;      // BeginDraw and EndDraw
constexpr DWORD T3D_DRAW_NO_UPDATE = 0x20;    // BeginUpdate and EndUpdate
// Grid for a grid named as the document's own default grid ("document default").
constexpr DWORD T3D_DRAW_NO_DOC_GRID = 0x40;
// Only the content (transforms, materials, lights, primitives, groups,
// sections): for playing a picture inside the caller's own update and camera.
constexpr DWORD T3D_DRAW_CONTENT_ONLY = 0x3F;

// Reads one T3D stream from a loading archive, from its start record up to
// and including its end record, and returns the new database; null when
// memory runs out while creating a node (nothing is kept). A stream cut off
// between records gives the records read so far; records of unknown
// identifiers are skipped. A damaged record raises CArchiveException (and a
// failed allocation inside a record CMemoryException); the partial database
// is freed first. The archive is left after the end record, or where the
// records stopped.
T3D_DB_API void* T3dDbRead(CArchive& ar);

// Binds the materials, lights and grids that the stream recorded by
// reference to the members of `env` with those identities (each holding one
// Tarn reference until T3dDbDelete). Call once, after T3dDbRead and before
// the first T3dDbDraw. A reference that `env` lacks is traced (it comes from
// the file, so it is no caller error) and plays as null; with a null `env`
// every reference plays as null.
T3D_DB_API void T3dDbResolve(void* db, CTarnRenderEnv* env);

// Makes each node's device call, in stream order, skipping those that
// `flags` suppresses. Device results do not change what is played; the
// calls the device refuses (failure codes other than E_NOTIMPL) are counted.
// The calls carry the file's content, not the caller's: checks that fail in
// the device (or the transform stack) during playback are not reported as
// caller errors (plat::FileContentScope). A scene or an update that the
// playback opened (its flags did not suppress them) and the stream left open
// is ended after the last record, so the device is left as it was found.
T3D_DB_API void T3dDbDraw(void* db, IRenderDevX* device, DWORD flags);

// The number of calls of the last T3dDbDraw of `db` that the device refused.
T3D_DB_API DWORD T3dDbRefusedCalls(void* db);

// Destroys the database: the objects and buffers it read, and the references
// it resolved. A null pointer does nothing.
T3D_DB_API void T3dDbDelete(void* db);
