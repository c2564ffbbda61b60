# Tests of the interludes.
