// Class-list scoring timed on a generated class, every result in one of the
// forms people type, spread over both genders, every age and the range of
// every event.
#include "class_timing.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "class_list.h"
#include "data_tail.h"

namespace {

// The header, then the pupil `i`: every result in one of the forms people
// type, spread over both genders, every age and the range of every event.
constexpr char kHeader[] = "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run\n";

void addPupil(std::string& csv, long i) {
    const long feet = 3 + i % 6, inches = i % 12;
    const std::string jump = i % 3 == 0   ? std::to_string(feet) + "'" + std::to_string(inches) + "\"\""
                             : i % 3 == 1 ? std::to_string(feet) + "-" + std::to_string(inches)
                                          : std::to_string(feet * 12 + inches) + "in";
    const long seconds = 44 + i % 90;
    const std::string run =
        i % 2 ? std::to_string(seconds)
              : std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
    csv += "Pupil " + std::to_string(i) + "," + (i % 2 ? "Boy" : "Girl") + "," + std::to_string(5 + i % 15) + "," +
           std::to_string(2 + i % 100) + "," + std::to_string(4 + i % 57) + ",\"" + jump + "\"," +
           std::to_string(1 + i % 36) + "," + run + "\n";
}

std::string generatedClass(int pupils) {
    std::string csv = kHeader;
    for (int i = 0; i < pupils; ++i) addPupil(csv, i);
    return csv;
}

}  // namespace

std::vector<double> timeClassScoring(const std::string& program, int pupils, int rounds) {
    Records p;
    p.programPath = program;
    loadDataTail(p);
    const std::string csv = generatedClass(pupils);
    std::vector<double> seconds;
    for (int r = 0; r < rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        ClassList list;
        if (scoreClassList(csv, p.tables, p.settings.modifiedTables, list) || list.pupils.size() != std::size_t(pupils))
            throw std::runtime_error("the generated class is not a class list");
        if (!list.refusals.empty()) throw std::runtime_error("the generated class has a refused row");
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (list.csv.size() < csv.size()) throw std::runtime_error("the scored class is shorter than the class");
    }
    return seconds;
}

void writeGeneratedClass(const std::string& path, long pupils) {
    std::ofstream out(path, std::ios::binary);
    std::string csv = kHeader;
    for (long i = 0; i < pupils; ++i) {
        addPupil(csv, i);
        if (csv.size() < (std::size_t{1} << 20)) continue;
        out << csv;
        csv.clear();
    }
    out << csv;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}
