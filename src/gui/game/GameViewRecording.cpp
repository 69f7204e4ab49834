// Screenshots and recordings of the drawn field.
#include "gui/game/GameView.h"

#include "client/Client.h"
#include "common/ImageWriters.h"
#include "graphics/Renderer.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/game/GameController.h"

#include <chrono>
#include <cstdio>

namespace
{
// Writes the simulation area to disk, as single PNG screenshots on request or as a series of PPM
// frames. Record switches the series on after a confirmation and names its folder by a time value;
// RecordFrame then writes into that folder until Record is called with false. Both kinds of
// picture take their numbers from NextCaptureIndex.
const char *const RECORDINGS_FOLDER = "recordings";

// At least six digits, zero-filled.
ByteString CaptureNumber(int index)
{
	// Room for any 32-bit int: a sign, ten digits and the terminator.
	char digits[16];
	std::snprintf(digits, sizeof digits, "%06d", index);
	return digits;
}

ByteString RecordingFolder(int64_t folder)
{
	return ByteString(RECORDINGS_FOLDER) + "/" + ByteString(std::to_string(folder));
}

int64_t SecondsSinceEpoch()
{
	return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
		.count();
}
}

int GameView::Record(bool record, bool particles)
{
	if (!record)
	{
		recordingParticles = false;
		recording = false;
		recordFrameCounter = 0;
		recordingFolder = 0;
		return 0;
	}
	if (recording)
	{
		// A running recording can be widened to particle steps without a new prompt, but a call
		// without particles does not narrow it again.
		if (particles && !recordingParticles)
		{
			StartParticleRecording();
		}
		return int(recordingFolder);
	}
	String message = particles ? String("You're about to start recording all remaining particle updates in this "
										"frame. This may use a load of disk space.")
							   : String("You're about to start recording all drawn frames. This will use a load of "
										"disk space.");
	if (!ConfirmPrompt::Blocking("Recording", message, "Confirm"))
	{
		return 0;
	}
	// An installed clock replaces the system time, which otherwise gives whole seconds.
	recordingFolder = recordingClock ? recordingClock() : SecondsSinceEpoch();
	// A folder that cannot be made is not reported here: each frame's failed write is.
	Client::CreateFolder(RECORDINGS_FOLDER);
	// Lies inside the folder above, hence the order.
	Client::CreateFolder(RecordingFolder(recordingFolder));
	recording = true;
	recordFrameCounter = 0;
	if (particles)
	{
		StartParticleRecording();
	}
	return int(recordingFolder);
}

void GameView::StartParticleRecording()
{
	c->SetDebugStepping(true);
	recordingParticles = true;
}

int GameView::NextCaptureIndex(const std::function<ByteString(int)> &fileName)
{
	// Captures of an earlier run, or taken by a script, are never overwritten.
	while (Client::PathExists(fileName(screenshotIndex)))
	{
		screenshotIndex++;
	}
	// Returns the free number and steps past it. Screenshots and frames share this counter, so
	// either series can have gaps.
	return screenshotIndex++;
}

void GameView::TakeScreenshot()
{
	if (!doScreenshot)
	{
		return;
	}
	// Cleared first, so one request gives one picture.
	doScreenshot = false;
	std::vector<char> png = EncodePng(*ren->CopySimulationArea());
	int index = NextCaptureIndex([](int number) { return "screenshot_" + CaptureNumber(number) + ".png"; });
	Client::WriteWholeFile(png, "screenshot_" + CaptureNumber(index) + ".png");
}

void GameView::RecordFrame()
{
	if (!recording)
	{
		return;
	}
	recordFrameCounter++;
	// With an interval of 3, counts 1 and 2 are skipped and 3 writes a frame and restarts the
	// count. Particle recording writes on every call regardless.
	if (recordFrameCounter < recordInterval)
	{
		if (!recordingParticles)
		{
			return;
		}
	}
	else
	{
		recordFrameCounter = 0;
	}
	std::vector<char> ppm = EncodePpm(*ren->CopySimulationArea());
	ByteString folder = RecordingFolder(recordingFolder);
	auto fileName = [&folder](int number) { return folder + "/frame_" + CaptureNumber(number) + ".ppm"; };
	Client::WriteWholeFile(ppm, fileName(NextCaptureIndex(fileName)));
}
