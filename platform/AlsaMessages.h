#pragma once
// What alsa-lib has to say, said once. It writes to stderr at every failed try to open a device
// (lines every few seconds for a whole run with no card and no sound server) and at every
// underrun of a device that plays: from here on each of its messages reaches stderr the first
// time only, as alsa-lib itself writes it.
void SayAlsaMessagesOnce();
