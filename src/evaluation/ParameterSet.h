// A table of parameters indexed [feature][SPH][SOP][constraint][threshold], and the
// files it is written to and read from. The set does not own its parameters.
#pragma once

#include <cstddef>
#include <iomanip>
#include <ostream>
#include <string>

#include "base/Log.h"
#include "base/OutputFile.h"
#include "base/TextLines.h"
#include "base/helpers/AlarmList.h"
#include "base/helpers/svector.h"
#include "config/AnalysisProject.h"
#include "evaluation/ParameterSetType.h"

// Escapes the characters that would break XML text or a quoted attribute value.
std::string EscapeXml(const std::string& text);

// Ends the run when a stored result file cannot be opened for reading.
void CheckResultFileReadable(const std::string& filename);

// Reads a stored result text file record by record, one record a line, and ends
// the run naming the file and the line when a line holds too few or too many
// fields, or a field that is not a number where one is needed, and naming the
// record the file lacks when it ends too early.
class ResultFileTokens {
public:
    explicit ResultFileTokens(const std::string& filename);

    void BeginRecord(size_t record);
    long ReadLong(const char* field);
    int ReadInt(const char* field);
    double ReadDouble(const char* field);
    std::string ReadWord(const char* field);
    void EndRecord();

private:
    template <class T>
    T ReadNumber(const char* field);

    TextLines m_lines;
    size_t m_record = 0;
    bool m_fileEnded = false;
};

// Visits every entry of a five-level table ([feature][SPH][SOP][constraint][threshold]
// or the like) in table order, the last index fastest, as a reference.
template <class Table, class Fn>
void ForEachLeaf(Table& table, Fn fn) {
    for (auto& byFeature : table)
        for (auto& bySPH : byFeature)
            for (auto& bySOP : bySPH)
                for (auto& byConstraint : bySOP)
                    for (auto& leaf : byConstraint) fn(leaf);
}

template <class P>
class ParameterSet : public vec<vec<vec<vec<vec<P*> > > > > {
public:
    explicit ParameterSet(ParameterSetType type) : type(type) {}

    static std::string TypeName(ParameterSetType type) {
        switch (type) {
            case EntireSet: return "EntireSet";
            case BestThresholdsSet: return "BestThresholds";
            case BestFeaturesSet: return "BestFeatures";
            case Undefined: return "Undefined";
        }
        return "Error";
    }

    void SaveResultsToTextFile(const std::string& filename, bool withTimes);
    // The lines of the parameters of feature f as SaveResultsToTextFile writes
    // them; a file that gets every feature's lines in order is that file.
    void WriteTextLines(std::ostream& file, size_t f, bool withTimes);
    void LoadResultsFromTextFile(const std::string& filename);
    void SaveResultsToXMLFile(const std::string& filename, bool withTimes);
    void WriteExtraData(const std::string& dir);

    ParameterSetType type;

private:
    template <class Fn>
    void ForEach(Fn fn) {
        ForEachLeaf(*this, [&](P*& p) { fn(p); });
    }
};

template <class P>
void ParameterSet<P>::SaveResultsToTextFile(const std::string& filename, bool withTimes) {
    OutputFile file(filename, IfNotWritten::Error);
    for (size_t f = 0; f < this->size(); ++f) WriteTextLines(file.Stream(), f, withTimes);
    file.Close();
}

template <class P>
void ParameterSet<P>::WriteTextLines(std::ostream& file, size_t f, bool withTimes) {
    const bool byTFW = project.constraintType == constrainTFW;
    file << std::left;
    auto write = [&](P* p) {
        file << std::setw(4) << p->SPH << "\t" << std::setw(4) << p->SOP << "\t" << std::setw(5)
             << (byTFW ? p->TFWmax : p->FPRmax) << "\t" << std::setw(5) << p->usedSeizures << "\t" << std::setw(5)
             << p->interIctalTime << "\t" << std::setw(4) << p->feature << "\t";
        // From the first threshold on, every floating value of the file keeps 12 digits.
        file << std::setprecision(12) << std::setw(10) << p->threshold << "\t" << std::setw(5) << p->corrects.size()
             << "\t" << std::setw(5) << p->incorrects.size() << "\t";
        if (byTFW)
            file << std::setw(6) << p->TFW;
        else
            file << std::setw(6) << p->FPR;
        file << "\t" << std::setw(6) << p->sensitivity;
        if (withTimes) p->TimesString(file);
        file << "\n";
    };
    for (auto& bySPH : (*this)[f])
        for (auto& bySOP : bySPH)
            for (auto& byConstraint : bySOP)
                for (P* p : byConstraint) write(p);
}

template <class P>
void ParameterSet<P>::LoadResultsFromTextFile(const std::string& filename) {
    ResultFileTokens tokens(filename);
    size_t record = 0;
    ForEach([&](P* p) {
        tokens.BeginRecord(++record);
        const long SPH = tokens.ReadLong("SPH");
        const long SOP = tokens.ReadLong("SOP");
        const double FPRmax = tokens.ReadDouble("FPRmax");
        tokens.ReadInt("usedSeizures");
        tokens.ReadLong("interIctalTime");
        std::string feature = tokens.ReadWord("feature");
        const double threshold = tokens.ReadDouble("threshold");
        tokens.ReadLong("number of correct alarms");
        tokens.ReadLong("number of false alarms");
        const double FPR = tokens.ReadDouble("FPR");
        const double sensitivity = tokens.ReadDouble("sensitivity");
        // The alarm lists are not taken over; they only have to be there.
        tokens.ReadWord("correct alarms");
        tokens.ReadWord("false alarms");
        tokens.ReadWord("side values of the correct alarms");
        tokens.ReadWord("side values of the false alarms");
        tokens.EndRecord();

        p->SPH = SPH;
        p->SOP = SOP;
        p->FPRmax = FPRmax;
        p->feature = std::move(feature);
        p->threshold = threshold;
        p->FPR = FPR;
        p->sensitivity = sensitivity;
        p->usedSeizures = 0;
        p->interIctalTime = 0;
    });
}

template <class P>
void ParameterSet<P>::SaveResultsToXMLFile(const std::string& filename, bool withTimes) {
    OutputFile out(filename, IfNotWritten::Error);
    std::ostream& file = out.Stream();
    file << "<?xml version=\"1.0\"?>\n<PredictionResults>\n";
    ForEach([&](P* p) {
        file << "<PredictionResult SPH=\"" << p->SPH << "\" SOP=\"" << p->SOP << "\" FPRmax=\"" << p->FPRmax
             << "\" >\n";
        file << "<UsedSeizures>" << p->usedSeizures << "</UsedSeizures>\n";
        file << "  <InterIctalTime>" << p->interIctalTime << "</InterIctalTime>\n";
        file << "  <Feature>" << EscapeXml(p->feature) << "</Feature>\n";
        file << "  <Threshold>" << p->threshold << "</Threshold>\n";
        file << "  <Corrects>" << p->corrects.size() << "</Corrects>\n";
        file << "  <Incorrects>" << p->incorrects.size() << "</Incorrects>\n";
        file << "  <FPR>" << p->FPR << "</FPR>\n";
        file << "  <Sensitivity>" << p->sensitivity << "</Sensitivity>\n";
        if (withTimes) {
            file << "  <IncorrectAlarms>";
            WriteAlarmList(file, p->incorrects);
            file << "</IncorrectAlarms>\n";
            file << "  <CorrectAlarms>";
            WriteAlarmList(file, p->corrects);
            file << "</CorrectAlarms>\n";
        }
        file << "</PredictionResult>\n";
    });
    file << "</PredictionResults>\n";
    out.Close();
}

template <class P>
void ParameterSet<P>::WriteExtraData(const std::string& dir) {
    if (!P::ShouldWriteExtraData(type)) return;
    for (size_t n = 0; n < P::ExtraDataFiles; ++n) {
        const std::string filename = dir + P::ExtraDataFileNames[n] + TypeName(type) + ".txt";
        OutputFile file(filename, IfNotWritten::Quiet);
        if (!file.IsOpen()) continue;
        ForEach([&](P* p) { p->ExtraDataLine(type, n, file.Stream()); });
        file.Close();
    }
}
