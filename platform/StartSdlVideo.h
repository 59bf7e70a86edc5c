#pragma once
// Starts SDL's video on the first driver in VideoDriverOrder that starts. When none does, says on
// the standard error stream why each failed, for the player's box says only that none did.
bool StartSdlVideo();
