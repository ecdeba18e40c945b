// One patient of "patients.xml": its configuration, the feature files of every
// data source, the periods to use, and the analysis of every data source.
#pragma once

#include <string>

#include "config/Patient.h"
#include "config/ProjectType.h"
#include "base/Period.h"
#include "base/helpers/svector.h"

namespace xml {
class Reader;
}
struct XmlElement;
class BasePredictionResults;
class DataReader;
class Parameter;
class PredictionAnalyzer;
template <class P>
class PredictionResults;

class PatientAnalyzer {
public:
    // The reader stands on the Patient start tag and is left on its end tag;
    // patientsFile is the file it reads, for messages.
    explicit PatientAnalyzer(xml::Reader& reader, std::string patientsFile = "patients.xml");
    virtual ~PatientAnalyzer();

    // Before any patient is analysed: the file holds a patient, every element stands
    // where the layout of the file puts it, every patient has a number of its own, at
    // most one <FeatureFiles> of a known type, and <Periods> groups of known formats;
    // otherwise the run ends naming the patient.
    static void RejectWhatNoPatientCanMean(const std::string& patientsFile);

    // Reads the Patient element the reader stands on, up to its end tag.
    void ReadPatientConfig(xml::Reader& reader);
    // Appends the Period children of a Periods element.
    void ReadPeriodsXML(const XmlElement& group, vec<TimePeriod>& periods, bool asString);
    void ReadPeriodsFile(std::string filename, vec<TimePeriod>& periods);
    void DeterminePeriodsToUse();
    void DoAnalysis();
    // Sets the data source and results folder of r, creates the folder and its
    // "median" folder and writes "periodsToUse.txt" into it.
    void InitResults(BasePredictionResults* r, int s);
    // Reads data source s block by block through the data processors into the
    // analyzer, records the complete periods in pr and writes them.
    void DataReaderLoop(PredictionAnalyzer* analyzer, BasePredictionResults* pr, int s);

    DataReader* m_pDataReader = nullptr;
    Patient m_patient;
    vec<PredictionResults<Parameter>*> m_results;
    // [data source][recording][feature]: the path of each feature file.
    vec<vec<vec<std::string> > > m_featureFiles;

protected:
    // For reading a patient step by step without analysing it.
    PatientAnalyzer() = default;

private:
    // A seizure as read, and where from, for messages.
    struct SourcedSeizure {
        TimePeriod period;
        std::string source;
    };
    // Reads the Periods groups of a container; the seizures of a RealSeizurePeriods
    // container are appended to seizures as well.
    void ReadPeriodsContainer(const XmlElement& element, vec<SourcedSeizure>& seizures);
    static void RejectOverlappingSeizures(vec<SourcedSeizure> seizures);
    // The name of a periods file with its placeholders replaced.
    std::string PeriodsFileName(const std::string& name) const;

    std::string m_sPatientsFile = "patients.xml";
    void ReadFeatureFiles(const std::string& type, const std::string& text);
    // Where the feature files of data source s were looked for, for the message when
    // none of them holds data in the periods to use.
    std::string DescribeSearch(int s) const;
    std::string m_sFeatureFilesType;
    std::string m_sFeatureFilesText;
    // The Periods groups of the include and of the exclude periods as the patient gives
    // them, each with its format and its number of periods, for the message when no
    // time is left to analyse.
    std::string m_sIncludeGroups;
    std::string m_sExcludeGroups;
};

// The steps of DoAnalysis, apart so that they can be timed one by one: data source
// s driven as the row of the project type says, and the combined step over the
// kept results of data sources 0 and 1.
void AnalyzeDataSource(PatientAnalyzer& pa, const ProjectTypeRow& row, int s);
void CombineDataSources(PatientAnalyzer& pa, const ProjectTypeRow& row);
