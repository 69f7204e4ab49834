// Matrix2d and Vector2d: the 2 x 2 float matrices and 2-D vectors that rotate, flip and move saves.
#pragma once

// Rows (a, b) and (c, d).
struct Matrix2d
{
	float a, b, c, d;
};

struct Vector2d
{
	float x, y;
};

constexpr Matrix2d Matrix2dMake(float a, float b, float c, float d)
{
	return Matrix2d{ a, b, c, d };
}

constexpr Vector2d Vector2dMake(float x, float y)
{
	return Vector2d{ x, y };
}

constexpr Matrix2d Matrix2dMultiply(Matrix2d m, Matrix2d n)
{
	return Matrix2d{
		m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,
		m.c * n.a + m.d * n.c, m.c * n.b + m.d * n.d,
	};
}

constexpr Vector2d Matrix2dMultiplyVector(Matrix2d m, Vector2d v)
{
	return Vector2d{ m.a * v.x + m.b * v.y, m.c * v.x + m.d * v.y };
}

constexpr Matrix2d Matrix2dScale(Matrix2d m, float s)
{
	return Matrix2d{ m.a * s, m.b * s, m.c * s, m.d * s };
}

constexpr Vector2d Vector2dScale(Vector2d v, float s)
{
	return Vector2d{ v.x * s, v.y * s };
}

constexpr Vector2d Vector2dAdd(Vector2d v, Vector2d w)
{
	return Vector2d{ v.x + w.x, v.y + w.y };
}

constexpr Vector2d Vector2dSubtract(Vector2d v, Vector2d w)
{
	return Vector2d{ v.x - w.x, v.y - w.y };
}
