#pragma once

// Linux ships no "宋体": map the name to a Song (Ming) typeface that is installed. Call before
// the first window is made.
void installFontSubstitutions();
