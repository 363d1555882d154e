#pragma once
// Option parsing of a verb with QCommandLineParser, and the checks the image verbs share.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <string>

#include "rom/level_directory.h"
#include "rom/room_data.h"

// Parses a verb's arguments with its options; on a parse error or a wrong count of positional arguments
// prints the error (with the verb's usage) and gives nothing.
std::optional<QStringList> parseVerb(QCommandLineParser& parser, const char* verb, const QStringList& arguments,
                                     int positionalCount, const char* usage);

// The image path when the image opens and holds the level directory, else an error and nothing.
std::optional<std::string> openableImage(const QString& path);

// Which object layers a room view shows.
struct Layers {
  bool objects1 = true;
  bool objects2 = true;
};
std::optional<Layers> parseLayers(const QString& text);

// The level's room tables, when both lie whole inside the image; otherwise an error and nothing.
std::optional<LevelTables> levelTables(const std::string& image, const LevelRecord& record, int level);

// A room's 256 cells when its data lies whole inside the image; otherwise an error naming why (deleted room, data
// outside the image) and nothing.
std::optional<RoomData> roomCells(const std::string& image, const LevelTables& tables, uint8_t room, uint8_t level);
