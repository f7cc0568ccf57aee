#pragma once
// For tests linked with the Xvfb test main (tests/support/TestMainXvfb.cpp).

namespace XvfbTest {

/// True when the run has an X server (a private Xvfb, or the environment's display); the
/// tests that need one skip otherwise, and say that the package xvfb is missing.
bool HatXServer();

} // namespace XvfbTest
