// The interface's shared title and highlight colours, constant for the whole life of the process.
#pragma once

#include "common/Colour.h"

// Titles of information messages and of the informational windows and dialogs.
inline constexpr ui::Colour InformationTitleColour(140, 140, 255, 255);
// Titles of confirmations, prompts, task progress windows and the local file browser; notification buttons;
// the progress bar.
inline constexpr ui::Colour PromptTitleColour(255, 216, 32, 255);
// Titles of error messages.
inline constexpr ui::Colour ErrorTitleColour(255, 64, 32, 255);
// The sign-in window's button.
inline constexpr ui::Colour SignInButtonColour(255, 255, 50, 255);
// The button that copies its text to the clipboard.
inline constexpr ui::Colour CopyButtonColour(0, 0, 0, 255);
