#pragma once

#include <QString>
#include <QTemporaryDir>

// A program folder for the tests of the viewers: a temporary folder holding
// the stylesheets and notification templates shipped with the program (taken
// from the source tree), set as the program folder; the settings and the
// system temporary folder (and so the program's private temporary folder)
// are sent into folders of their own.
class ProgrammaDiProva
{
public:
    ProgrammaDiProva();
    bool valido() const { return m_valido; }
    // The program folder, ending in "/".
    QString cartella() const { return m_programma.path() + QLatin1Char('/'); }
    // A folder of the test for its own files, ending in "/".
    QString lavoro() const { return m_lavoro.path() + QLatin1Char('/'); }
    // The program's private temporary folder.
    QString temp() const;

private:
    QTemporaryDir m_programma;
    QTemporaryDir m_lavoro;
    QTemporaryDir m_sistema;
    bool m_valido = false;
};

// Writes the bytes to the file; false when it cannot.
bool ScriviByte(const QString &percorso, const QByteArray &dati);

// Runs xmllint --nonet --noout --schema on the file: true when valid, the
// messages in errori otherwise.
bool ValidaXsd(const QString &file, const QString &schema, QString *errori);

// The schema of the SdI notifications shipped with the program.
QString SchemaNotifiche();
