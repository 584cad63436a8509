// Image maps as a script makes them: SetImageHotspot regions and the areas
// of an imported page's map, rendered back and read by the Nu HTML checker
// and html5lib. A polygon without a point is refused by name, never written
// as an area no one can click; one of one or two points is still a valid area.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// Each area of the page as "shape:coords:href", one a line.
constexpr char kAreas[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('utf-8')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
for a in doc.iter('area'):
    print('%s:%s:%s' % (a.get('shape'), a.get('coords'), a.get('href', '')))
)";

class ImageMapTest : public HostRunTest {
 protected:
  // A document with a line of text and the example's picture, then
  // `steps`, then the Body rendered as HTML5.
  int RunOnPicture(const std::string& steps) {
    return Run("map.json", R"({"inputs": ["picture.gif"], "steps": [
      {"document": {"db": "map.rzd", "create": true, "items": {"Subject": "Karte Αθήνα 北京 🗺"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Straßen, Улицы, 街道 🚲 "]},)" +
               steps + R"(
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "page"},
      {"call": "page.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>' Charset=UTF-8"], "as": "html"},
      {"print": ["BEGIN HTML"]}, {"print": ["$html"]}, {"print": ["END HTML"]}]})");
  }

  // The areas html5lib reads from the page, after the Nu checker found no
  // error in it.
  std::vector<std::string> CheckedAreas() {
    const std::string html = Between("HTML");
    const std::string page = (dir_ / "map.html").string(), script = (dir_ / "areas.py").string();
    std::ofstream(page, std::ios::binary) << html;
    std::ofstream(script) << kAreas;
    std::string out;
    EXPECT_EQ(test_support::RunCommand(test_support::NuCheckCommand(VORTA_VNU_JAR, {page}), &out), 0) << out << html;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + script + " " + page, &out), 0) << out << html;
    std::vector<std::string> areas;
    for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
      areas.push_back(out.substr(at, end - at));
    return areas;
  }

  // `page` imported after the picture: the areas of its map, and its text
  // after the map ("Danach") kept.
  void ExpectImportedAreas(const std::string& page, const std::vector<std::string>& areas) {
    ASSERT_EQ(RunOnPicture(R"({"call": "all.AppendHTML", "args": ["Inline", )" + Quoted(page) + R"(, ""]},)"), 0)
        << err_.str() << out_.str();
    EXPECT_EQ(CheckedAreas(), areas);
    EXPECT_NE(Between("HTML").find("Danach"), std::string::npos);
  }
};

std::string Points(int n) {
  std::string options = "poly NumPoints=" + std::to_string(n);
  for (int i = 1; i <= n; ++i) options += " x" + std::to_string(i) + "=" + std::to_string(i) + " y" + std::to_string(i) + "=7";
  return options;
}

std::string PointList(int n) {
  std::string list;
  for (int i = 1; i <= n; ++i) list += (i > 1 ? "," : "") + std::to_string(i) + ",7";
  return list;
}

TEST_F(ImageMapTest, APolygonHotspotWithoutPointsIsRefusedByName) {
  struct Case {
    std::string coordinates;
    std::string error;  // the reason after the coordinates; empty: a region is made
  };
  const Case cases[] = {
      {Points(101), "a polygon of NumPoints=101; a region holds 1 to 100 points"},
      {"poly NumPoints=0 x1=3 y1=4", "a polygon of NumPoints=0; a region holds 1 to 100 points"},
      {"Poly", "a polygon without a point"},
      {Points(1), ""},
      {Points(2), ""},
      {Points(3), ""},
      {Points(100), ""},
  };
  std::string steps = R"({"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]},
      {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"},)";
  for (const Case& c : cases) {
    steps += R"J({"call": "picture.SetImageHotspot", "args": ["JavaScript", "alert('Grüße')", "", )J" +
             Quoted(c.coordinates) + "]" + (c.error.empty() ? "" : R"(, "error": 20017)") + "},\n";
  }
  ASSERT_EQ(RunOnPicture(steps), 0) << err_.str() << out_.str();
  for (const Case& c : cases) {
    if (c.error.empty()) continue;
    const std::string named = "'" + c.coordinates + "': " + c.error;
    EXPECT_NE(out_.str().find("expected error 20017: VORTA: Argument invalid in method: " + named), std::string::npos)
        << named << "\n" << out_.str();
  }
  // One or two points are given the last again: a polygon has three.
  EXPECT_EQ(CheckedAreas(), (std::vector<std::string>{"poly:1,7,1,7,1,7:", "poly:1,7,2,7,2,7:", "poly:" + PointList(3) + ":",
                                                      "poly:" + PointList(100) + ":"}));
}

// A chunk with no picture in it makes no map that no picture shows, and a
// chunk whose picture the region does not reach makes none at all: each
// call fails naming the chunk. A chunk of the picture gets the region.
TEST_F(ImageMapTest, AChunkWithoutAPictureTakesNoHotspot) {
  const std::string hotspot = R"J("args": ["JavaScript", "alert('Привет')", "", "rect left=1 top=2"])J";
  ASSERT_EQ(RunOnPicture(R"({"call": "item.DefineChunk", "args": ["Text 1"], "as": "words"},
      {"call": "words.SetImageHotspot", )" + hotspot + R"(, "error": 20020},
      {"call": "all.SetImageHotspot", )" + hotspot + R"(, "error": 20020},
      {"call": "all.GetCount", "args": ["ImageMap"], "as": "maps"},
      {"print": ["Maps:", "$maps"]},
      {"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]},
      {"call": "all.SetImageHotspot", )" + hotspot + R"(, "error": 20020},
      {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"},
      {"call": "picture.SetImageHotspot", )" + hotspot + "},"),
            0)
      << err_.str() << out_.str();
  const std::string out = out_.str();
  for (const std::string named : {"'Text 1': holds no picture", "'Everything': holds no picture",
                                  "'Everything': none of its pictures took the region"})
    EXPECT_NE(out.find("expected error 20020: VORTA: Method invalid with target type: " + named), std::string::npos)
        << named << "\n" << out;
  EXPECT_EQ(Printed("Maps: "), "0");
  EXPECT_EQ(CheckedAreas(), (std::vector<std::string>{"rect:1,2,20,20:"}));
}

// An imported map's linked polygon without a point is passed over as
// browsers pass over it; the areas around it keep their map.
TEST_F(ImageMapTest, AnImportedPolygonWithoutPointsMakesNoArea) {
  const std::string page =
      "<p>Karte 🗺 <img src='picture.gif' alt='Stadtplan' usemap='#plan'></p><map name='plan'>"
      "<area shape='poly' coords='' href='http://example.org/leer' alt='leer'>"
      "<area shape='rect' coords='0,0,10,10' href='http://example.org/%CE%B1' alt='Άλφα'>"
      "<area shape='poly' coords='5' href='http://example.org/eins' alt='eins'>"
      "<area shape='circle' coords='20,20,5' href='http://example.org/%E5%9C%86' alt='圆'>"
      "<area shape='poly' href='http://example.org/ohne' alt='ohne'>"
      "</map><p>Danach</p>";
  ExpectImportedAreas(page, {"rect:0,0,10,10:http://example.org/%CE%B1", "circle:20,20,5:http://example.org/%E5%9C%86"});
}

// A map given paragraphs before its picture still makes the picture's
// areas: the import frees the page behind it, but not a map.
TEST_F(ImageMapTest, AMapFarBeforeItsPictureKeepsItsAreas) {
  const std::string page =
      "<p>Anfang</p><div><map name='vorn'>"
      "<area shape='rect' coords='0,0,10,10' href='http://example.org/%CE%B1' alt='ÎÎ»ÏÎ±'>"
      "<area shape='circle' coords='20,20,5' href='http://example.org/kreis' alt='Kreis'></map></div>"
      "<p>eins</p><p>Ð´Ð²Ð°</p><p>ä¸</p><p>vier</p>"
      "<p>Bild <img src='picture.gif' alt='Stadtplan' usemap='#vorn'></p><p>Danach</p>";
  ExpectImportedAreas(page, {"rect:0,0,10,10:http://example.org/%CE%B1", "circle:20,20,5:http://example.org/kreis"});
}

}  // namespace
}  // namespace vorta
