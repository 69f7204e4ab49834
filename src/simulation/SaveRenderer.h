// SaveRenderer: the process-wide save thumbnail renderer, with a field, a renderer and a canvas of its own.
#pragma once

#include <memory>
#include <mutex>

class Canvas;
class GameSave;
class PixelBuffer;
class Renderer;
class Simulation;

// Every operation holds the mutex, so thumbnails may be asked for from any thread, one at a time.
class SaveRenderer
{
public:
	// Built on first use by whichever thread asks first, and never destroyed: task threads still rendering when
	// the process exits must not find it gone.
	static SaveRenderer &Instance();

	SaveRenderer(const SaveRenderer &) = delete;
	SaveRenderer &operator=(const SaveRenderer &) = delete;
	virtual ~SaveRenderer();

	// The saved area as drawn on the field, (blockWidth × 4) × (blockHeight × 4) pixels, cut to the field for a
	// save larger than it; null when the save cannot be loaded. A collapsed save is collapsed again afterwards.
	// Without decorations only opaque black decoration stays visible; fire lets flames and glows build up first.
	std::unique_ptr<PixelBuffer> Render(GameSave *save, bool decorations, bool fire);
	// The same for the bytes of a save; bytes that are not one give a 64 × 64 black image with a white "x".
	std::unique_ptr<PixelBuffer> RenderData(const char *data, int length, bool decorations, bool fire);
	// The render, display and colour modes of another renderer, so that thumbnails look like the field.
	void CopyModes(const Renderer &other);
	void ResetModes();
	// ResetModes and then Render under one hold of the mutex, so that no other thread changes the modes between.
	std::unique_ptr<PixelBuffer> RenderWithDefaultModes(GameSave *save, bool decorations, bool fire);

private:
	SaveRenderer();

	// The caller holds the mutex.
	std::unique_ptr<PixelBuffer> RenderLocked(GameSave &save, bool decorations, bool fire);
	std::unique_ptr<PixelBuffer> DrawLoadedField(int blockWidth, int blockHeight, bool decorations, bool fire);

	std::unique_ptr<Canvas> canvas;
	// Its gravity worker is never started.
	std::unique_ptr<Simulation> sim;
	std::unique_ptr<Renderer> renderer;
	std::mutex mutex;
};
