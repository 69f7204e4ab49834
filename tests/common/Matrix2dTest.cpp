// Tests of the 2 x 2 matrices and 2-D vectors that rotate, flip and move saves.
#include "common/Matrix2d.h"

#include <gtest/gtest.h>

namespace
{
void ExpectMatrix(Matrix2d m, float a, float b, float c, float d)
{
	EXPECT_EQ(m.a, a);
	EXPECT_EQ(m.b, b);
	EXPECT_EQ(m.c, c);
	EXPECT_EQ(m.d, d);
}

void ExpectVector(Vector2d v, float x, float y)
{
	EXPECT_EQ(v.x, x);
	EXPECT_EQ(v.y, y);
}
}

TEST(Matrix2dTest, MakeKeepsFieldOrder)
{
	ExpectMatrix(Matrix2dMake(1, 2, 3, 4), 1, 2, 3, 4);
	ExpectVector(Vector2dMake(5, 6), 5, 6);
}

TEST(Matrix2dTest, MultiplyIsRowsByColumns)
{
	ExpectMatrix(Matrix2dMultiply(Matrix2dMake(1, 2, 3, 4), Matrix2dMake(5, 6, 7, 8)), 19, 22, 43, 50);
	ExpectMatrix(Matrix2dMultiply(Matrix2dMake(5, 6, 7, 8), Matrix2dMake(1, 2, 3, 4)), 23, 34, 31, 46);
}

TEST(Matrix2dTest, MultiplyVectorRotatesAndFlips)
{
	struct TransformCase
	{
		Matrix2d m;
		Vector2d v;
		Vector2d result;
	};
	const TransformCase cases[] = {
		{ Matrix2dMake(1, 0, 0, 1), Vector2dMake(3, -4), Vector2dMake(3, -4) },
		// A quarter turn and a horizontal flip, as applied to saves and stamps.
		{ Matrix2dMake(0, -1, 1, 0), Vector2dMake(3, -4), Vector2dMake(4, 3) },
		{ Matrix2dMake(-1, 0, 0, 1), Vector2dMake(3, -4), Vector2dMake(-3, -4) },
	};
	for (const TransformCase &transform : cases)
	{
		ExpectVector(Matrix2dMultiplyVector(transform.m, transform.v), transform.result.x, transform.result.y);
	}
}

// (1 + 2^-12)^2 rounds to 1 + 2^-11, so the sum cancels to 0; a fused multiply-add would keep 2^-24.
TEST(Matrix2dTest, ProductsAreRoundedBeforeTheSum)
{
	constexpr float nearOne = 1.0f + 0x1p-12f;
	Matrix2d m = Matrix2dMake(nearOne, -(1.0f + 0x1p-11f), 0, 0);
	ExpectVector(Matrix2dMultiplyVector(m, Vector2dMake(nearOne, 1)), 0, 0);
}

TEST(Matrix2dTest, ScaleAddSubtract)
{
	ExpectMatrix(Matrix2dScale(Matrix2dMake(1, -2, 3, 0.5f), 2), 2, -4, 6, 1);
	ExpectVector(Vector2dScale(Vector2dMake(1.5f, -2), -2), -3, 4);
	ExpectVector(Vector2dAdd(Vector2dMake(1, 2), Vector2dMake(10, -20)), 11, -18);
	ExpectVector(Vector2dSubtract(Vector2dMake(1, 2), Vector2dMake(10, -20)), -9, 22);
}
