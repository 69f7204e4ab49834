// The entry of every test program: the environment each test expects is set here, before anything reads it,
// so that a test program behaves the same under ctest, run by hand, or started from another test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char **argv)
{
	setenv("TZ", "UTC", 1);
	setenv("LC_ALL", "C", 1);
	// No test opens a real display through SDL unless it starts its own X server and says so.
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	tzset();
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
