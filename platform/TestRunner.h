#pragma once
// Whether the program runs under the test runner, which sets QUILLOMAR_TEST=1 for it: a modal box
// would then wait for a click that never comes, and the switches kept for the tests (a processor
// build, the processor's 3D rasterizer) are heeded, never in a player's run. The image operations,
// which stand on no module of ours, read the variable themselves (ResizeAvx2Choice).
bool UnderTestRunner();
