// ui::Panel, a component that holds components of its own: it draws them into a private buffer and copies only
// its own rectangle to the screen, shifts them all by a view offset, forwards mouse events to them in its own
// coordinates and gives derived classes a hook per event.
#pragma once

#include "gui/toolkit/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui
{
class Panel : public Component
{
public:
	Panel(Point position, Point size);
	// Deletes the children.
	~Panel() override;

	void Tick(float timeStep) override;
	void Draw(const Point &screenPosition) override;
	void OnMouseHover(int x, int y) override;
	void OnMouseMoved(int x, int y, int dx, int dy) override;
	void OnMouseMovedInside(int x, int y, int dx, int dy) override;
	void OnMouseEnter(int x, int y) override;
	void OnMouseLeave(int x, int y) override;
	void OnMouseDown(int x, int y, int button) override;
	void OnMouseUp(int x, int y, int button) override;
	void OnMouseClick(int x, int y, int button) override;
	void OnMouseUnclick(int x, int y, int button) override;
	void OnMouseWheel(int x, int y, int delta) override;
	void OnMouseWheelInside(int x, int y, int delta) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
	void OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	// The hooks: empty here; they get the panel's own coordinates, not shifted by the view offset.
	virtual void PanelTick(float timeStep);
	virtual void PanelDraw(const Point &screenPosition);
	virtual void PanelMouseHover(int x, int y);
	virtual void PanelMouseMoved(int x, int y, int dx, int dy);
	virtual void PanelMouseMovedInside(int x, int y, int dx, int dy);
	virtual void PanelMouseEnter(int x, int y);
	virtual void PanelMouseLeave(int x, int y);
	virtual void PanelMouseDown(int x, int y, int button);
	virtual void PanelMouseUp(int x, int y, int button);
	virtual void PanelMouseClick(int x, int y, int button);
	virtual void PanelMouseUnclick(int x, int y, int button);
	virtual void PanelMouseWheel(int x, int y, int delta);
	virtual void PanelMouseWheelInside(int x, int y, int delta);
	virtual void PanelKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
	virtual void PanelKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);

	// Moves the component into the panel, which owns it from then on, and gives it the panel's window.
	void AddChild(Component *child);
	// Takes the child out without deleting it; a child's focus is cleared. Other components are ignored.
	void RemoveChild(Component *child);
	void RemoveChild(int index, bool deleteChild);
	int GetChildCount() const
	{
		return int(children.size());
	}
	Component *GetChild(int index) const
	{
		return children[size_t(index)];
	}
	// Only Component::SetParent calls it.
	void AppendChild(Component *child)
	{
		children.push_back(child);
	}

	// The size of the content.
	Point innerSize;
	// Added to every child's position when drawing and hit-testing.
	Point viewportPosition;

protected:
	bool mouseInside = false;

private:
	// Exactly the screen's size, so that children draw into it as onto the screen.
	std::unique_ptr<uint32_t[]> buffer;
	// Owned, in insertion order: later ones lie on top.
	std::vector<Component *> children;

	// The child's coordinates of a panel point.
	Point ChildPoint(const Component *child, int x, int y) const;
	bool Hits(const Component *child, int x, int y) const;
	// The topmost enabled child under a panel point, or null.
	Component *TopEnabledChildAt(int x, int y) const;
};
}
