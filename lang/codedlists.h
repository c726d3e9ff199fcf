#pragma once

#include "model/codedlist.h"

class ListIni;

// The coded lists of a language: the list sections entry by entry, the numbered sections
// (product and firmware types) by their keys 1 to 10.
CodedLists CodedListsOf(const ListIni &texts);
