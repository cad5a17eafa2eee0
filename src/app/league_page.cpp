/*
 * Renders a LeagueRanking as one standalone HTML page: a summary sentence from the league header,
 * a ranking table, a matrix of each robot's share of points against every other robot, and an
 * inline SVG plot of mean points with their intervals. Every label passes through Html before it
 * enters the markup, and every fractional number goes through Fixed with a set number of decimals.
 */
#include "app/league_page.h"

#include <algorithm>
#include <cstdio>

namespace tw {
namespace {

std::string Html(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters have no place in a page: shown as U+FFFD.
        if (static_cast<unsigned char>(c) < 0x20) out += "&#xFFFD;";
        else out += c;
    }
  }
  return out;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  // %.*f takes the number of decimals as an argument, so Fixed(2.345, 1) gives "2.3".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The colour of a share of 0..100 %: red through yellow to green.
std::string HeatColour(double share) {
  // The hue runs over 0..120 degrees: 0 % gives red, 50 % gives 60 (yellow) and 100 % gives 120
  // (green); shares outside the range are clamped first.
  const double hue = std::clamp(share, 0.0, 100.0) * 1.2;
  return "hsl(" + Fixed(hue, 0) + ",75%,72%)";
}

std::string Plot(const LeagueRanking& ranking) {
  double high = 0;
  // The scale reaches the right end of the widest interval, so no whisker runs past the axis; with
  // no rows, or only zero points, high stays 0 and becomes 1 so that nothing divides by zero.
  for (const LeagueRow& r : ranking.rows) high = std::max(high, r.meanPoints + r.interval.value_or(0));
  if (high <= 0) high = 1;
  const int rowHeight = 22, left = 200, width = 480, top = 10;
  // Each row takes 22 px between 10 px margins, plus 20 px for the axis labels: three rows give
  // 10*2 + 66 + 20 = 106.
  const int height = top * 2 + rowHeight * static_cast<int>(ranking.rows.size()) + 20;
  // Maps points to an x position: with high at 8, 4 points land at 200 + 4/8*480 = 440.0; negative
  // values are drawn at the start of the axis.
  auto x = [&](double points) { return Fixed(left + std::max(0.0, points) / high * width, 1); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(left + width + 40) +
                    "\" height=\"" + std::to_string(height) + "\" role=\"img\" aria-label=\"mean points per match\">\n";
  const std::string axisY = std::to_string(height - 20);
  svg += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + axisY + "\" x2=\"" + std::to_string(left + width) +
         "\" y2=\"" + axisY + "\" stroke=\"#888\"/>\n";
  // Five ticks, at 0, a quarter, a half, three quarters and all of high.
  for (int tick = 0; tick <= 4; ++tick) {
    const double value = high * tick / 4;
    svg += "<text x=\"" + x(value) + "\" y=\"" + std::to_string(height - 5) +
           "\" text-anchor=\"middle\" font-size=\"11\">" + Fixed(value, 1) + "</text>\n";
  }
  for (std::size_t i = 0; i < ranking.rows.size(); ++i) {
    const LeagueRow& r = ranking.rows[i];
    const std::string y = std::to_string(top + rowHeight * static_cast<int>(i) + rowHeight / 2);
    svg += "<text x=\"" + std::to_string(left - 8) + "\" y=\"" + y +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\" font-size=\"12\">" + Html(r.label) + "</text>\n";
    if (r.interval) {
      svg += "<line x1=\"" + x(r.meanPoints - *r.interval) + "\" y1=\"" + y + "\" x2=\"" +
             x(r.meanPoints + *r.interval) + "\" y2=\"" + y + "\" stroke=\"#336\" stroke-width=\"2\"/>\n";
    }
    svg += "<circle cx=\"" + x(r.meanPoints) + "\" cy=\"" + y + "\" r=\"4\" fill=\"#c33\"><title>" + Html(r.label) +
           ": " + Fixed(r.meanPoints, 2) + (r.interval ? " +/- " + Fixed(*r.interval, 2) : std::string()) +
           "</title></circle>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace

std::string LeagueRankingHtml(const LeagueRanking& ranking) {
  const LeagueHeader& l = ranking.league;
  // The words are chosen by count, so one round or one game reads in the singular.
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>League ranking</title>\n"
      "<style>\nbody{font-family:sans-serif;margin:2em}\ntable{border-collapse:collapse;margin-bottom:2em}\n"
      "th,td{border:1px solid #bbb;padding:3px 8px;text-align:right}\ntd.name,th.name{text-align:left}\n"
      "</style>\n</head>\n<body>\n<h1>League ranking</h1>\n<p>" +
      std::to_string(ranking.rows.size()) + " robots; " + std::to_string(ranking.matches) + " of " +
      std::to_string(l.total) + " matches of " + std::to_string(l.size) + " robots, " + std::to_string(l.rounds) +
      (l.rounds == 1 ? " round, " : " rounds, ") + std::to_string(l.games) + (l.games == 1 ? " game" : " games") +
      " each, seed " + std::to_string(l.seed) + ".</p>\n";

  page += "<h2>Ranking</h2>\n<table id=\"ranking\">\n<tr><th>Rank</th><th class=\"name\">Robot</th><th>Matches</th>"
          "<th>Points per match</th><th>95% interval</th><th>Mean place</th><th>Games survived</th>"
          "<th>Damage dealt per match</th><th>Damage taken per match</th></tr>\n";
  for (std::size_t i = 0; i < ranking.rows.size(); ++i) {
    const LeagueRow& r = ranking.rows[i];
    // A meanPlace of 0 or less is shown as a dash, as is a missing interval; survived is a
    // fraction shown as a percentage, so 0.25 gives 25.0%.
    page += "<tr><td>" + std::to_string(i + 1) + "</td><td class=\"name\">" + Html(r.label) + "</td><td>" +
            std::to_string(r.matches) + "</td><td>" + Fixed(r.meanPoints, 2) + "</td><td>" +
            (r.interval ? "&plusmn; " + Fixed(*r.interval, 2) : "&ndash;") + "</td><td>" +
            (r.meanPlace > 0 ? Fixed(r.meanPlace, 2) : "&ndash;") + "</td><td>" + Fixed(100 * r.survived, 1) +
            "%</td><td>" + Fixed(r.dealt, 1) + "</td><td>" + Fixed(r.taken, 1) + "</td></tr>\n";
  }
  page += "</table>\n";

  page += "<h2>Score against each opponent</h2>\n<p>The share of the points of each pairing won by the robot of "
          "the row, in percent.</p>\n<table id=\"matrix\">\n<tr><th></th>";
  // Columns are numbered by rank, with the label as a tooltip, so column j+1 belongs to the robot
  // in row j+1.
  for (std::size_t j = 0; j < ranking.rows.size(); ++j)
    page += "<th title=\"" + Html(ranking.rows[j].label) + "\">" + std::to_string(j + 1) + "</th>";
  page += "</tr>\n";
  for (std::size_t i = 0; i < ranking.rows.size(); ++i) {
    page += "<tr><th class=\"name\">" + std::to_string(i + 1) + " " + Html(ranking.rows[i].label) + "</th>";
    // One cell for each entry of against, in its order; a pairing without a share shows an
    // uncoloured dash.
    for (const std::optional<double>& share : ranking.rows[i].against) {
      if (share) {
        page += "<td style=\"background:" + HeatColour(*share) + "\">" + Fixed(*share, 1) + "</td>";
      } else {
        page += "<td>&ndash;</td>";
      }
    }
    page += "</tr>\n";
  }
  page += "</table>\n<h2>Points per match</h2>\n" + Plot(ranking) + "</body>\n</html>\n";
  return page;
}

}  // namespace tw
