#!/bin/sh
# circle_area that asks and then never ends, whatever it is given.
printf '@PROMPT_1@'
sleep 1000
