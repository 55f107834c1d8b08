#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// The export of a printed job: one worksheet whose cells are written as the
// job writes them, saved as an XML Spreadsheet 2003 file (any extension opens).
// Kind 3 is a number in the Italian form ("1.234,50"), 4 a date
// ("dd/mm/yyyy"), 5 and 0 (and any other) a text kept as written ("00100").
class FoglioEsportazione
{
public:
    // Rows and columns count from 1; a cell written again takes the new value.
    void ImpostaCella(int riga, int colonna, const QString &testo, int tipo);
    // Writes the whole worksheet to the file at once; false with the reason
    // (Italian) when the file cannot be written, and then no file is left.
    [[nodiscard]] bool Salva(const QString &percorso, QString *errore) const;
    // True while no cell was written.
    bool Vuoto() const;

    // The XML text Salva writes.
    QByteArray Xml() const;

private:
    struct Cella
    {
        QString testo;
        int tipo = 0;
    };
    std::map<int, std::map<int, Cella>> m_righe;
};
