#pragma once

// The print engine's test seam for as long as it lives: every job writes its
// files (the PDF, the export table) into a temporary folder of its own
// instead of showing or asking, the start answers as told, and
// cMotoreStampa::FileProva lists what was written; it is undone, and the
// folder removed, when it goes.
//
//     StampaDiProva stampa;                                  // PDF files, never stopped
//     StampaDiProva anteprima(DestinazioneStampa::Anteprima);
//     stampa.Rispondi(DestinazioneStampa::Pdf, 2);          // the next jobs stop at their second step
//
// The seam is one for the program: the last one made (or told to answer) is
// the one in force, and only it undoes the seam when it goes, so a new one
// may take the place of the one before (m_stampa = std::make_unique<...>()).
//
// Header only: the tests that use it link the print engine (platform).

#include "platform/DestinazioneStampa.h"
#include "platform/cMotoreStampa.h"

#include <QString>
#include <QTemporaryDir>

class StampaDiProva
{
public:
    // annullaAlPasso: the progress at which a job's Interrotta turns True (-1 never).
    explicit StampaDiProva(DestinazioneStampa risposta = DestinazioneStampa::Pdf, int annullaAlPasso = -1)
    {
        Rispondi(risposta, annullaAlPasso);
    }
    ~StampaDiProva()
    {
        if (InForza() == this) {
            cMotoreStampa::TogliProva();
            InForza() = nullptr;
        }
    }
    StampaDiProva(const StampaDiProva &) = delete;
    StampaDiProva &operator=(const StampaDiProva &) = delete;

    // The jobs started from now on answer so, into the same folder.
    void Rispondi(DestinazioneStampa risposta, int annullaAlPasso = -1)
    {
        cMotoreStampa::ImpostaProva({m_cartella.path(), risposta, annullaAlPasso});
        InForza() = this;
    }
    QString cartella() const { return m_cartella.path(); }
    // A file of that name in the folder.
    QString percorso(const QString &nome) const { return m_cartella.filePath(nome); }

private:
    static const StampaDiProva *&InForza()
    {
        static const StampaDiProva *inForza = nullptr;
        return inForza;
    }

    QTemporaryDir m_cartella;
};
