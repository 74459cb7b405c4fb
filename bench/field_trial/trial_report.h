#pragma once

#include "trial_run.h"

// The p-th percentile (nearest rank) of `values`; 0 when there are none.
double percentile(QList<double> values, double p);

// The report of each trial, then the trials side by side with the latency ratio.
QString report(const QList<TrialResult> &results);
