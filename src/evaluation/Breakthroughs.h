// Threshold crossings of a data block, the one rule that the online and offline
// analyzers share.
#pragma once

#include <ostream>

#include "config/AnalysisProject.h"
#include "evaluation/BasePredictionResults.h"
#include "input/DataBlock.h"

// Fills out.data with one BreakThroughs per feature of the data source, each with
// one ascending list of crossing times per threshold, and gives out the header of
// the block. A positive threshold x looks for rises above x, zero or a negative one
// for falls below -x. A crossing at sample i needs sample i - 1 on the near side
// and counts only when the stayAboveBelowTime samples after it (a count of samples)
// lie in the block and beyond the level; a value equal to the level is on the near
// side. It gets the time of sample i - 1.
void FindBreakthroughs(const DataBlock& block, const DataSource& dataSource, BreakthroughBlock& out);

// The crossings of the difference rule: a rise of a feature above its moving median
// plus the threshold, for every threshold whatever its sign. median holds the
// medians of data, column by column, with its own start and sample distance; it
// ends with data but may start later (a fresh window) or earlier (a window carried
// on from the block before). Samples of the two that belong to one time are paired
// by whole sample distances of data. A rise at pair i needs pair i - 1 at or below
// the level and counts only when the stayAboveBelowTime pairs after it lie in the
// block and above the level; it gets the median time of pair i - 1. out receives
// the header of data.
void FindRisesAboveMedian(const DataBlock& data, const DataBlock& median, const DataSource& dataSource,
                          BreakthroughBlock& out);

// Appends the crossings of the block to the results' crossing blocks, filled in
// place so that the lists of a long recording are not copied again.
void AppendBreakthroughs(BasePredictionResults& results, const DataBlock& block);

// A dump of the crossings of a block, for reading by eye: per feature and threshold
// with crossings one line of the abbreviation, the threshold and the crossing times
// as date-time texts, tab-separated.
std::ostream& operator<<(std::ostream& os, const BreakthroughBlock& bTB);
