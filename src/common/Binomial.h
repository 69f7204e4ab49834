// Binomial probabilities for the EMP pulse: the chance of at least one success and the
// cumulative distribution of the number of successes.
#pragma once

#include <cstdint>
#include <memory>

// 1 - (1 - p)^n: 1 - p in single precision, the power and the subtraction in double.
float BinomialAtLeastOne(int n, float p);

// Cumulative probabilities of 0, 1, ... count - 1 successes in n trials of chance p.
class BinomialTable
{
public:
	BinomialTable(uint32_t n, float p, uint32_t count);

	// The number of successes for a uniform u: the first index whose cumulative probability lies
	// above u, or count when none does.
	uint32_t Pick(float u) const;

private:
	std::unique_ptr<float[]> cumulative;
	uint32_t count;
};
