// A program that does nothing; its file carries a version stamp for the tests.
int main()
{
    return 0;
}
