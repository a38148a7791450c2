#!/bin/sh
# circle_area that asks and then never ends, whatever it is given.
printf 'Enter a radius: '
sleep 1000
