#!/bin/sh
# Any program of the suite, written as a program that writes nothing.
true
