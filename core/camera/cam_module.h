// The camera code's part of the core library's start-up.
#pragma once

// Makes CTarnCamera::TReadObj the reader of the camera family of the save table.
void RegisterCameraFamily();
