#pragma once
// Keeps every post's result list in step with the patrol list: one result
// for every patrol, linked to it. The results entry, the evaluation and the
// reports rely on that; the lists are brought in line after a patrol is
// added or deleted, after a post is added, after an event is loaded and
// after a new event is started.

#include "Dataclasses.h"

// Makes the post's results hold exactly one result for every patrol of the
// whole list (whatever category the filter shows), each linked to its
// patrol: a patrol without a result gets a new one (not entered), a result
// whose patrol is gone is deleted, and of two results for the same patrol
// (only a damaged file holds them) an entered one is kept. The result list
// takes over the patrol list's category filter. Leaves the patrol list
// sorted by Id and the result list by StarterId.
void SyncValueList(PostenData& post, StarterListe& starter);

// SyncValueList for every post.
void SyncAllValueLists(PostenListe& posten, StarterListe& starter);
