#pragma once

#include "subtitles.h"

// Gives every line of every cue its words (CueLine::words): the words of its own text, which
// joined spell it exactly, each timed inside its cue. Where the draft's spoken words
// (CueLine::spoken) can be matched to the text, the times follow the speech; else the cue's time
// is spread over its words in proportion to their length (a CJK character is a word; other text
// splits at spaces). Returns how many lines had their times spread.
int time_words(Subtitles &subtitles);
