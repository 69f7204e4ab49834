// Save transforms: quarter turns, flips and translations of particles, signs and cell maps.
#include "WrittenSaveDecoder.h"

#include "simulation/ElementNumbers.h"
#include "simulation/WallType.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Maps (x, y) to (-y, x). The positions expected below are not negative, so the result is also
// shifted back to start at 0: in a save 20 pixels high, pixel (0, 0) lands at x 19.
constexpr Matrix2d QuarterTurn = { 0, -1, 1, 0 };
constexpr Matrix2d FlipHorizontal = { -1, 0, 0, 1 };
constexpr Vector2d NoMove = { 0, 0 };

// The cells holding a non-zero wall, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> WallCells(const GameSave &save)
{
	// Row order matters because the tests compare this list with an exact sequence: a wall at (4,
	// 0) must come before one at (3, 2).
	std::vector<std::pair<int, int>> cells;
	for (int y = 0; y < save.blockHeight; y++)
	{
		for (int x = 0; x < save.blockWidth; x++)
		{
			if (save.blockMap[y][x])
			{
				cells.emplace_back(x, y);
			}
		}
	}
	return cells;
}

void ExpectMapsSized(const GameSave &save)
{
	EXPECT_TRUE(save.ContentMatchesSize());
}
}

TEST(GameSaveTransforms, QuarterTurnSwapsTheSizeAndMovesEverything)
{
	GameSave save(10, 5);
	// Velocity is a direction, so the turn applies to it without the shift that positions get: (1,
	// 0) becomes (0, 1), while the particle itself moves to (19, 0).
	Particle particle = MakeParticle(PT_DUST, 0, 0);
	particle.vx = 1.0f;
	save.AddParticle(particle);
	// The last pixel of 10 x 5 cells of 4 pixels each. Together with the particle at (0, 0) it
	// pins both ends of the mapping.
	save.AddParticle(MakeParticle(PT_WATR, 39, 19));
	save.AddSign(Sign(String("corner"), 0, 0, Sign::Left));
	save.blockMap[0][0] = WL_WALL;
	// Maps are indexed [y][x], so this is cell x 2, y 1. The fan velocity, pressure and air
	// velocity set below belong to the same cell and must arrive with it.
	save.blockMap[1][2] = WL_FAN;
	save.fanVelX[1][2] = 1.0f;
	save.pressure[1][2] = 7.0f;
	save.velocityX[1][2] = 2.0f;

	save.Transform(QuarterTurn, NoMove);

	EXPECT_EQ(save.blockWidth, 5);
	EXPECT_EQ(save.blockHeight, 10);
	ExpectMapsSized(save);
	EXPECT_EQ(save.particles[0].x, 19.0f);
	EXPECT_EQ(save.particles[0].y, 0.0f);
	EXPECT_EQ(save.particles[0].vx, 0.0f);
	EXPECT_EQ(save.particles[0].vy, 1.0f);
	EXPECT_EQ(save.particles[1].x, 0.0f);
	EXPECT_EQ(save.particles[1].y, 39.0f);
	EXPECT_EQ(save.signs[0].x, 19);
	EXPECT_EQ(save.signs[0].y, 0);
	// Pixel x becomes y and y becomes 19 - x, so cell (0, 0) goes to (4, 0) and cell (2, 1) to (3, 2).
	EXPECT_EQ(WallCells(save), (std::vector<std::pair<int, int>>{ { 4, 0 }, { 3, 2 } }));
	EXPECT_EQ(save.blockMap[2][3], WL_FAN);
	// Fan velocity turns like particle velocity: (1, 0) is expected as (0, 1).
	EXPECT_EQ(save.fanVelX[2][3], 0.0f);
	EXPECT_EQ(save.fanVelY[2][3], 1.0f);
	EXPECT_EQ(save.pressure[2][3], 7.0f);
	// Air velocities are copied, not rotated.
	EXPECT_EQ(save.velocityX[2][3], 2.0f);
	EXPECT_EQ(save.velocityY[2][3], 0.0f);
}

TEST(GameSaveTransforms, HorizontalFlipKeepsTheSize)
{
	GameSave save(10, 5);
	save.AddParticle(MakeParticle(PT_DUST, 0, 3));
	save.blockMap[4][0] = WL_WALL;
	save.Transform(FlipHorizontal, NoMove);
	EXPECT_EQ(save.blockWidth, 10);
	EXPECT_EQ(save.blockHeight, 5);
	// Pixels mirror as 39 - x and cells as 9 - x, so the wall in column 0 ends in column 9 of the
	// same row.
	EXPECT_EQ(save.particles[0].x, 39.0f);
	EXPECT_EQ(save.particles[0].y, 3.0f);
	EXPECT_EQ(WallCells(save), (std::vector<std::pair<int, int>>{ { 9, 4 } }));
}

TEST(GameSaveTransforms, TranslationGrowsTheAreaByWholeCells)
{
	// Growth comes in steps of one 4-pixel cell. On the right, 38 + 3 = 41 passes the last pixel
	// 39, so the width becomes 11. On the left, 1 - 3 = -2 needs a new column in front, which
	// shifts the content by 4 and leaves the particle at 2.
	struct Case
	{
		const char *name;
		float particleX;
		Vector2d move;
		int width;
		float movedX;
		// The pixels added by growth, signed by the side that grew: positive on the right,
		// negative on the left, and zero when the content still fits.
		Vector2d originChange;
	};
	const Case cases[] = {
		{ "right edge pushed right", 38, { 3, 0 }, 11, 41, { 4, 0 } },
		{ "left edge pushed left", 1, { -3, 0 }, 11, 2, { -4, 0 } },
		{ "inside stays inside", 10, { 3, 0 }, 10, 13, { 0, 0 } },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		GameSave save(10, 5);
		save.AddParticle(MakeParticle(PT_DUST, c.particleX, 2));
		Vector2d change = save.Translate(c.move);
		EXPECT_EQ(change.x, c.originChange.x);
		EXPECT_EQ(change.y, c.originChange.y);
		EXPECT_EQ(save.blockWidth, c.width);
		EXPECT_EQ(save.blockHeight, 5);
		ExpectMapsSized(save);
		EXPECT_EQ(save.particles[0].x, c.movedX);
		EXPECT_EQ(save.particles[0].type, PT_DUST);
	}
}

TEST(GameSaveTransforms, FullWidthSaveDoesNotGrowAndDropsWhatLeaves)
{
	// 153 cells are 612 pixels, the widest save, so moving by 4 cannot add a column. The particle
	// at 610 would reach 614 and is dropped, and so are the sign and the wall in the last column.
	GameSave save(153, 2);
	save.AddParticle(MakeParticle(PT_DUST, 610, 1));
	save.AddParticle(MakeParticle(PT_WATR, 100, 1));
	save.AddSign(Sign(String("edge"), 611, 1, Sign::Left));
	save.blockMap[0][152] = WL_WALL;
	Vector2d change = save.Translate({ 4, 0 });
	EXPECT_EQ(change.x, 0.0f);
	EXPECT_EQ(save.blockWidth, 153);
	// A dropped particle keeps its slot with type 0, so the count stays 2 and the indexes of later
	// particles do not change.
	EXPECT_EQ(save.particles[0].type, 0);
	EXPECT_EQ(save.particles[1].x, 104.0f);
	EXPECT_EQ(save.particlesCount, 2);
	EXPECT_TRUE(save.signs[0].text.empty());
	EXPECT_TRUE(WallCells(save).empty());

	// The writer skips both leftovers: the blanked sign gives no "signs" element, and the 4 record
	// bytes are those of the water particle alone.
	DecodedSave decoded = WriteAndDecode(save);
	EXPECT_EQ(decoded.document.Find("signs"), nullptr);
	EXPECT_EQ(Member(decoded.document, "parts").binary.size(), 4u);
}

TEST(GameSaveTransforms, EmptySaveKeepsItsSize)
{
	// With no particle or sign there is no content that could cross an edge, so a move does not
	// enlarge the save.
	GameSave save(1, 1);
	Vector2d change = save.Translate({ 1, 1 });
	EXPECT_EQ(change.x, 0.0f);
	EXPECT_EQ(change.y, 0.0f);
	EXPECT_EQ(save.blockWidth, 1);
	EXPECT_EQ(save.blockHeight, 1);
}

TEST(GameSaveTransforms, WallsMoveWhenTheContentHasMovedAWholeCell)
{
	// The moves of each case add up to 4 pixels, so the particle and the recorded translation end
	// the same. The wall column depends on how the distance was split, which is why it is listed
	// after each move.
	struct Case
	{
		const char *name;
		std::vector<Vector2d> moves;
		// Wall column after each move.
		std::vector<int> wallX;
	};
	const Case cases[] = {
		{ "four single pixels", { { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 } }, { 2, 2, 2, 3 } },
		{ "one whole cell", { { 4, 0 } }, { 3 } },
		{ "two half cells", { { 2, 0 }, { 2, 0 } }, { 2, 2 } },
	};
	for (const Case &c : cases)
	{
		SCOPED_TRACE(c.name);
		GameSave save(8, 3);
		save.blockMap[1][2] = WL_WALL;
		save.AddParticle(MakeParticle(PT_DUST, 10, 5));
		for (size_t i = 0; i < c.moves.size(); i++)
		{
			save.Translate(c.moves[i]);
			EXPECT_EQ(WallCells(save), (std::vector<std::pair<int, int>>{ { c.wallX[i], 1 } })) << "move " << i;
		}
		EXPECT_EQ(save.translated.x, 4.0f);
		EXPECT_EQ(save.translated.y, 0.0f);
		EXPECT_EQ(save.particles[0].x, 14.0f);
		EXPECT_EQ(save.blockWidth, 8);

		// One pixel back from a total of 4 takes the wall a whole column to the left, whichever
		// column it had reached.
		save.Translate({ -1, 0 });
		EXPECT_EQ(WallCells(save), (std::vector<std::pair<int, int>>{ { c.wallX.back() - 1, 1 } }));
	}
}

TEST(GameSaveTransforms, TranslationsAccumulateRotatedByLaterTurns)
{
	GameSave save(4, 4);
	save.Translate({ 2, 0 });
	// The turn is applied to the earlier translation first and the new move added after: (2, 0)
	// turns into (0, 2), then (0, 1) makes it (0, 3).
	save.Transform(QuarterTurn, { 0, 1 });
	EXPECT_EQ(save.translated.x, 0.0f);
	EXPECT_EQ(save.translated.y, 3.0f);
}

TEST(GameSaveTransforms, OversizedResultIsLimitedToTheField)
{
	GameSave save(153, 96);
	save.AddParticle(MakeParticle(PT_DUST, 0, 0));
	save.AddParticle(MakeParticle(PT_WATR, 500, 0));
	save.blockMap[0][140] = WL_WALL;
	save.blockMap[0][0] = WL_WALL;
	// The turned size would be 96 x 153 cells, and the height is cut to 96. The particle at x 500
	// would land on row 500, beyond pixel 383, and the wall in column 140 on cell row 140, so both
	// are lost.
	save.Transform(QuarterTurn, NoMove);
	EXPECT_EQ(save.blockWidth, 96);
	EXPECT_EQ(save.blockHeight, 96);
	ExpectMapsSized(save);
	EXPECT_EQ(save.particles[0].x, 383.0f);
	EXPECT_EQ(save.particles[0].y, 0.0f);
	EXPECT_EQ(save.particles[1].type, 0);
	EXPECT_EQ(WallCells(save), (std::vector<std::pair<int, int>>{ { 95, 0 } }));
}

TEST(GameSaveTransforms, BrokenPositionsAreDroppedWithoutGrowth)
{
	// Such coordinates must not take part in working out the new size. The valid particle moves
	// from 1 to 2 inside 8 pixels, so the width has to stay 2.
	const float positions[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
		-1e30f, 1e30f };
	for (float x : positions)
	{
		SCOPED_TRACE(x);
		GameSave save(2, 2);
		save.AddParticle(MakeParticle(PT_DUST, x, 1));
		save.AddParticle(MakeParticle(PT_WATR, 1, 1));
		save.Translate({ 1, 0 });
		EXPECT_EQ(save.blockWidth, 2);
		EXPECT_EQ(save.particles[0].type, 0);
		EXPECT_EQ(save.particles[1].x, 2.0f);
	}
}

// Positions must end inside whole cells even when the requested size is not a whole number of cells.
TEST(GameSaveTransforms, KeptPositionsLieInsideTheNewCells)
{
	GameSave save(3, 1);
	save.AddParticle(MakeParticle(PT_DUST, 9, 1));
	save.AddParticle(MakeParticle(PT_WATR, 7, 1));
	save.AddSign(Sign(String("beyond"), 8, 1, Sign::Left));
	// Ten requested pixels hold two whole cells, pixels 0 to 7. The particle at 9 and the sign at
	// 8 lie inside the requested width but outside those cells, so they go; the particle at 7
	// stays.
	save.TransformInto({ 1, 0, 0, 1 }, NoMove, NoMove, 10, 4);
	EXPECT_EQ(save.blockWidth, 2);
	EXPECT_EQ(save.particles[0].type, 0);
	EXPECT_EQ(save.particles[1].type, PT_WATR);
	EXPECT_TRUE(save.signs[0].text.empty());
}

TEST(GameSaveTransforms, SaveWithoutContentIsLeftAlone)
{
	GameSave save(2, 2);
	// After this the particle array is null, so both calls must return before they touch content,
	// and the stored size stays as it was.
	save.FreeContent();
	save.Transform(QuarterTurn, NoMove);
	save.Translate({ 5, 5 });
	EXPECT_EQ(save.blockWidth, 2);
	EXPECT_EQ(save.blockHeight, 2);
	EXPECT_EQ(save.particles, nullptr);
}
