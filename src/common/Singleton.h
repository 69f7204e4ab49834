// Singleton: the one process-wide object of a class, built on its first use and destroyed at exit.
#pragma once

// Type derives from Singleton<Type>; a private constructor needs `friend class Singleton<Type>;`.
template<class Type>
class Singleton
{
public:
	// The first call builds the object; calls racing it on other threads wait for it to be built.
	static Type &Instance()
	{
		static Type instance;
		return instance;
	}

	Singleton(const Singleton &) = delete;
	Singleton &operator=(const Singleton &) = delete;

protected:
	Singleton() = default;
	~Singleton() = default;
};
