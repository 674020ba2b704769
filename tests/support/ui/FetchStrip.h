#pragma once

class frmRecords;

// Clicks Cancel in the Database window's fetch strip once the strip shows
// records arriving; a poll's timer calls it to cancel a fetch in progress.
void CancelShownFetch(frmRecords* w);
