#pragma once
// The variables that collisions, radar scans, pings and radio set on a robot
// for its program: the event flags and counters that raise event sections,
// and the details that go with them. The system variables read them as they
// are; the interpreter clears or decreases the event ones when a handler
// completes.

#include <cstdint>

namespace tw {

struct RobotEvents {
  // Collisions (movement step): the flag of the last collision's kind, and
  // what was hit. Ids are -1 for a wall (and before any collision).
  int cld_robot = 0;         // _cldrobot
  int cld_missile = 0;       // _cldmissile
  int cld_wall = 0;          // _cldwall
  int cld_cookie = 0;        // _cldcookie
  int cld_mine = 0;          // _cldmine
  int cld_bearing = 0;       // _cldbearing
  int last_hit_bearing = 0;  // of the last missile or mine, for display
  int cld_energy = 0;        // _cldenergy: the other's energy before the hit
  int cld_heading = 0;       // _cldheading: the other's travel heading
  int cld_id = -1;           // _cldid (the firer's for a missile)
  int cld_team_id = -1;      // _cldteamid

  // Detection (scan): counts of consecutive scans with the same result.
  int dtc_robot = 0;     // _dtcrobot
  int dtc_mine = 0;      // _dtcmine
  int dtc_cookie = 0;    // _dtccookie
  int dtc_wall = 0;      // _dtcwall
  int dtc_bearing = 0;   // _dtcbearing: radar aim - body heading
  int dtc_energy = 0;    // _dtcenergy
  int dtc_heading = 0;   // _dtcheading
  int dtc_id = -1;       // _dtcid
  int dtc_team_id = -1;  // _dtcteamid

  // Pinged by another robot's scan.
  int ping = 0;           // _ping
  int ping_heading = 0;   // _pingheading: the scanner's radar aim
  int ping_friendly = 0;  // _pingfriendly
  int ping_bearing = 0;   // _pingbearing

  double scan_dist = 0;     // _scandist: from the robot's edge
  double scan_dist_fc = 0;  // _scandistfc: from its centre

  // Radio.
  int radio = 0;                   // _radio
  std::uint8_t radio_pending = 0;  // a message arrived during this turn
  int radio_sends = 0;             // messages sent this turn

  // The state of a new game: every value 0, the ids -1.
  void Reset() { *this = RobotEvents{}; }
};

}  // namespace tw
