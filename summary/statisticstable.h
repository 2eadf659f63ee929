#pragma once
// The statistics table: one block of rows per case, for each tabled case of
// the run, and one for the rest together, with the number of sets and of converged sets and the minimum, mean
// and maximum of the case's main values over all sets and over converged
// sets (finite values only).
#include <string>
#include <vector>

#include "summary/summaryaccumulator.h"

void appendStatisticsTable(std::string& page, const std::vector<CaseRecord>& cases, const RestOfCases& rest);
