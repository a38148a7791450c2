#!/bin/sh
# circle_area that crashes once it has its radius.
printf 'Enter a radius: '
read -r _
kill -s SEGV $$
