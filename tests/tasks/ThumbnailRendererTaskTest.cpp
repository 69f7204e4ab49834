// The thumbnail task: the sizes it scales to with and without whole-number rescaling, saves it cannot render,
// boxes without room, abandoning it while it renders, and several tasks rendering at once.
#include "TaskTestSupport.h"

#include "client/GameSave.h"
#include "graphics/PixelBuffer.h"
#include "simulation/ElementNumbers.h"
#include "tasks/ThumbnailRendererTask.h"

#include <algorithm>
#include <memory>

namespace
{
Particle Dust(float x, float y)
{
	// The braces zero every field that is not set below.
	Particle particle{};
	particle.type = PT_DUST;
	particle.x = x;
	particle.y = y;
	particle.temp = 295.15f;
	return particle;
}

std::unique_ptr<GameSave> SaveOf(int blockWidth, int blockHeight)
{
	// Sizes are in blocks of 4 pixels: 153 × 96 blocks make a picture of 612 × 384.
	auto save = std::make_unique<GameSave>(blockWidth, blockHeight);
	save->AddParticle(Dust(1, 1));
	return save;
}

// Polls the task to its end, then takes the picture.
std::unique_ptr<PixelBuffer> Render(ThumbnailRendererTask *task, int *width = nullptr, int *height = nullptr)
{
	task->Start();
	EXPECT_TRUE(PollUntilDone(*task));
	// The size is read before Finish, after which the task is not touched again. Passing only one
	// of the two pointers writes neither.
	if (width && height)
	{
		*width = task->GetWidth();
		*height = task->GetHeight();
	}
	return task->Finish();
}

// The box is given in pixels and the save in blocks. A box height of -1 leaves the height free, so
// the width alone sets the scale.
struct SizeCase
{
	const char *name;
	int blockWidth;
	int blockHeight;
	int width;
	int height;
	bool autoRescale;
	int expectedWidth;
	int expectedHeight;
};

TEST(ThumbnailRendererTaskTest, ScalesToTheBox)
{
	// Without whole-number rescaling the tighter side decides and fractions are cut off: in the
	// 100 × 100 box the width gives 384 × 100 ÷ 612 = 62.7, so 62. With it, the size is divided by
	// the larger rounded-up factor: 612 ÷ 4 = 153 and 384 ÷ 4 = 96. A 40 × 40 picture already
	// fits, so its factor is 1.
	const SizeCase cases[] = {
		// 612 × 384 into 210 wide: 384 × 210 ÷ 612 = 131.76.
		{ "resized by width", 153, 96, 210, -1, false, 210, 131 },
		{ "resized into a box", 153, 96, 100, 100, false, 100, 62 },
		// ⌈612 ÷ 160⌉ = 4 and ⌈384 ÷ 100⌉ = 4.
		{ "shrunk by a whole factor", 153, 96, 160, 100, true, 153, 96 },
		{ "a small picture keeps its size", 10, 10, 100, 100, true, 40, 40 },
	};
	for (const SizeCase &c : cases)
	{
		std::unique_ptr<GameSave> save = SaveOf(c.blockWidth, c.blockHeight);
		int width = 0;
		int height = 0;
		std::unique_ptr<PixelBuffer> picture =
			Render(new ThumbnailRendererTask(save.get(), c.width, c.height, c.autoRescale, true, false), &width, &height);
		ASSERT_NE(picture, nullptr) << c.name;
		EXPECT_EQ(picture->Width(), c.expectedWidth) << c.name;
		EXPECT_EQ(picture->Height(), c.expectedHeight) << c.name;
		// The size the task itself reports is compared only for whole-number rescaling.
		if (c.autoRescale)
		{
			EXPECT_EQ(width, c.expectedWidth) << c.name;
			EXPECT_EQ(height, c.expectedHeight) << c.name;
		}
	}
}

TEST(ThumbnailRendererTaskTest, TheCallersSaveMayGoWhileTheTaskRuns)
{
	std::unique_ptr<GameSave> save = SaveOf(10, 10);
	auto *task = new ThumbnailRendererTask(save.get(), 100, 100, true, true, false);
	// The save is destroyed before Render starts the task, so the constructor must have taken its
	// own copy; a kept pointer would dangle by the time the worker reads it.
	save.reset();
	std::unique_ptr<PixelBuffer> picture = Render(task);
	ASSERT_NE(picture, nullptr);
	EXPECT_EQ(picture->Width(), 40);
}

TEST(ThumbnailRendererTaskTest, ARejectedSaveOrABoxWithoutRoomGivesNoPicture)
{
	std::vector<char> bytes = SaveOf(10, 5)->Serialise();
	GameSave broken(bytes);
	// The bytes are cut in half only after construction, so the GameSave object itself exists and
	// the failure shows up in the task, as a null picture.
	broken.rawData.resize(broken.rawData.size() / 2);
	EXPECT_EQ(Render(new ThumbnailRendererTask(&broken, 100, 100, false, true, false)), nullptr);
	std::unique_ptr<GameSave> save = SaveOf(10, 10);
	EXPECT_EQ(Render(new ThumbnailRendererTask(save.get(), 0, 100, false, true, false)), nullptr);
	EXPECT_EQ(Render(new ThumbnailRendererTask(save.get(), 100, 0, true, true, false)), nullptr);
	// With neither side positive there is nothing to scale to, unlike the single -1 in the size
	// cases, which goes with a usable width.
	EXPECT_EQ(Render(new ThumbnailRendererTask(save.get(), -5, -1, false, true, false)), nullptr);
}

// Held at a gate before it renders.
class HeldThumbnailTask : public ThumbnailRendererTask
{
public:
	// The gate and the latch are held by reference, so both must outlive the task, even when the
	// worker is the one that deletes it.
	HeldThumbnailTask(GameSave *save, Gate &gate, Latch &deleted)
		: ThumbnailRendererTask(save, 100, 100, true, true, true), gate(gate), deleted(deleted)
	{
	}
	~HeldThumbnailTask() override
	{
		deleted.Set();
	}

protected:
	bool DoWork() override
	{
		// Stops on the worker thread before the base work begins, so a test can abandon a task
		// that is running but has not rendered yet.
		gate.Arrive(1);
		return ThumbnailRendererTask::DoWork();
	}

private:
	Gate &gate;
	Latch &deleted;
};

TEST(ThumbnailRendererTaskTest, AbandonedWhileRenderingItDeletesItselfAndThePicture)
{
	std::unique_ptr<GameSave> save = SaveOf(153, 96);
	Gate gate;
	Latch deleted;
	auto *task = new HeldThumbnailTask(save.get(), gate, deleted);
	task->Start();
	ASSERT_TRUE(gate.WaitUntilReached(1));
	task->Abandon();
	// The worker is still held inside DoWork and will go on to use the task, so deletion has to
	// wait for it.
	EXPECT_FALSE(deleted.IsSet());
	gate.Open(1);
	ASSERT_TRUE(deleted.Wait());
}

// Each picture of tasks run at once equals the one its save gives alone.
TEST(ThumbnailRendererTaskTest, SeveralTasksRenderAtOnce)
{
	std::vector<std::unique_ptr<GameSave>> saves;
	std::vector<std::unique_ptr<PixelBuffer>> alone;
	for (int i = 0; i < 4; ++i)
	{
		// Widths of 10 to 13 blocks give pictures 40, 44, 48 and 52 pixels wide, and the particle
		// moves by 4 each time, so a result swapped between tasks would be noticed.
		saves.push_back(std::make_unique<GameSave>(10 + i, 10));
		saves.back()->AddParticle(Dust(float(4 * i), 3));
		// Each reference is finished before the next begins. The 1000 × 1000 box is larger than
		// every picture, so none is shrunk.
		alone.push_back(Render(new ThumbnailRendererTask(saves.back().get(), 1000, 1000, true, true, false)));
		ASSERT_NE(alone.back(), nullptr);
	}
	std::vector<ThumbnailRendererTask *> tasks;
	for (const auto &save : saves)
	{
		tasks.push_back(new ThumbnailRendererTask(save.get(), 1000, 1000, true, true, false));
	}
	for (ThumbnailRendererTask *task : tasks)
	{
		task->Start();
	}
	for (size_t i = 0; i < tasks.size(); ++i)
	{
		// Finish is called without polling first, so it waits for that task's worker while the
		// others may still be rendering.
		std::unique_ptr<PixelBuffer> picture = tasks[i]->Finish();
		ASSERT_NE(picture, nullptr);
		EXPECT_EQ(picture->Width(), 40 + 4 * int(i));
		// Both sizes must match before the pixels are compared, because std::equal reads as many
		// pixels from the reference as the new picture has.
		ASSERT_EQ(picture->Width(), alone[i]->Width());
		ASSERT_EQ(picture->Height(), alone[i]->Height());
		EXPECT_TRUE(std::equal(picture->Pixels(), picture->Pixels() + picture->Width() * picture->Height(),
			alone[i]->Pixels()))
			<< i;
	}
}
}
