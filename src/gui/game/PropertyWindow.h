// PropertyWindow, the small modal window of the property tool: a field of the particle record and the value to
// write into it, parsed by the field's kind and remembered in the preferences.
#pragma once

#include "common/String.h"
#include "gui/toolkit/Window.h"
#include "simulation/PropertyDescriptor.h"

#include <cstdint>
#include <vector>

class PropertyTool;
class Simulation;

namespace ui
{
class DropDown;
class Textbox;
}

// The outcome of reading a typed value for one field: the value's 32 bits, or the message that refuses it.
struct PropertyParse
{
	uint32_t value = 0;
	// Empty when the text was accepted.
	String error;
};

class PropertyWindow : public ui::Window
{
public:
	// Shows itself at once; the tool and the simulation must outlive it.
	PropertyWindow(PropertyTool *tool, Simulation *sim);

	// Reads the text for the field; never throws.
	static PropertyParse ParseValue(const Simulation &sim, const PropertyDescriptor &field, const String &text);
	// Parses the text for the selected field and, when it is accepted, sets the tool and the preferences;
	// otherwise shows why in a message box.
	void SetProperty();

	void OnDraw() override;
	void OnTryExit(int exitMethod) override;
	void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

	// Components of the window.
	ui::DropDown *property = nullptr;
	ui::Textbox *textField = nullptr;

private:
	PropertyTool *tool;
	Simulation *sim;
	// A drop-down option's value is its row in this table.
	std::vector<PropertyDescriptor> properties;
};
