// The two help texts of the server save dialog, as 8-bit text with the font's colour escapes: 0x08 't' marks a
// highlighted phrase, 'w' returns to the normal colour, 'o' opens a heading.
#pragma once

const char *PublishingHelpText();
const char *UploadRulesText();
