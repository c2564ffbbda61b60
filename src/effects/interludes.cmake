# ClearPause, JokeEffect, MessageEffect.
