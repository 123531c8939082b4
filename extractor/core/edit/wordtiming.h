#pragma once

#include "subtitles.h"

// Gives every line of every cue its words (CueLine::words): the words of its own text, which
// joined spell it exactly, each timed inside its cue. Where the draft's spoken words
// (CueLine::spoken) can be matched to the text, the times follow the speech; else the cue's time
// is spread over its words in proportion to their length (a CJK character is a word; other text
// splits at spaces). Spoken times are moved to the cue when they are not relative to it and
// squeezed into it when they run past its end; shown words that no spoken word matches take the
// time between their neighbours. Every word's time lies inside its cue, starts no earlier than the
// word before ends, and ends no earlier than it starts. CueLine::spoken is left as it was.
// Returns how many lines had their times spread.
int time_words(Subtitles &subtitles);
